#include "runtoend/runtoend.h"

namespace zelvo {

// A stop leaves the machine as that many presses would have; the line says
// that the run did not end by itself, and how far it went.
QString stoppedMessage(qint64 steps)
{
    return QStringLiteral("FERMATO: %1 %2").arg(steps).arg(steps == 1 ? QStringLiteral("passo") : QStringLiteral("passi"));
}

// One batch fills most of the slice, so that the table is parsed and the
// tape read once a slice, and the slice ends near its time. A batch costs a
// fixed couple of milliseconds (the parse, the tape read and stored back)
// besides its steps: it grows until it takes three quarters of the slice,
// however short its steps are.
qint64 nextBatch(qint64 batch, qint64 batchNanoseconds, qint64 sliceNanoseconds)
{
    if (batchNanoseconds < sliceNanoseconds * 3 / 4 && batch < (qint64(1) << 40))
        return batch * 2;
    if (batchNanoseconds > sliceNanoseconds * 2 && batch > 1)
        return batch / 2;
    return batch;
}

} // namespace zelvo
