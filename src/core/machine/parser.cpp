#include "app/form1.h"

namespace zelvo {

int Form1::ParseRuleTable() { return 0; }

} // namespace zelvo
