#include "windows/gradient.h"

namespace zelvo {

// Not painted yet: the background stays empty.
void GradientFill(AuxWindow &, qint32, qint32, qint16) {}

} // namespace zelvo
