#include "app/form1.h"

namespace zelvo {

void Form1::Text1_MouseDown(int) {}

} // namespace zelvo
