#include "app/form1.h"

namespace zelvo {

void Form1::Command1_Click() {}

} // namespace zelvo
