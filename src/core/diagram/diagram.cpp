#include "app/form1.h"

namespace zelvo {

void Form1::Command6_Click() {}

} // namespace zelvo
