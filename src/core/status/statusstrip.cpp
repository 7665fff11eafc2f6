#include "app/form1.h"

namespace zelvo {

void Form1::Timer1_Timer() {}

} // namespace zelvo
