#include "app/form1.h"

namespace zelvo {

void Form1::pippo_Click() {}
void Form1::cancella_Click() {}

} // namespace zelvo
