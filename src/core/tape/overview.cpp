#include "app/form1.h"

namespace zelvo {

void Form1::Command9_Click() {}

} // namespace zelvo
