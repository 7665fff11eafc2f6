#include "app/form1.h"

namespace zelvo {

void Form1::Command4_Click() {}
void Form1::Command5_Click() {}

} // namespace zelvo
