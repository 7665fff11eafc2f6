#include "app/form1.h"

namespace zelvo {

void Form1::Man_Click() {}
void Form1::AUT_Click() {}

} // namespace zelvo
