#include "app/form1.h"

namespace zelvo {

void Form1::Command7_Click() {}
void Form1::Command8_Click() {}

} // namespace zelvo
