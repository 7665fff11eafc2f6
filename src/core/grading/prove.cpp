#include "grading/prove.h"

#include "grading/casebatch.h"

#include <QFileInfo>

#include <algorithm>

namespace zelvo {

Prove::Prove() = default;
Prove::~Prove() = default;

Prove::Prove(const Prove &other) : rows(other.rows), path(other.path), message(other.message) {}

Prove &Prove::operator=(const Prove &other)
{
    if (this != &other) {
        batch.reset();
        done = 0;
        rows = other.rows;
        path = other.path;
        message = other.message;
        ++revision;
    }
    return *this;
}

QString Prove::summary() const
{
    const auto judged = std::count_if(rows.begin(), rows.end(), [](const Row &r) { return r.result.has_value(); });
    const auto passed =
        std::count_if(rows.begin(), rows.end(), [](const Row &r) { return r.result && r.result->passed; });
    return QString::number(passed) + QStringLiteral(" di ") + QString::number(judged)
           + QStringLiteral(" casi corretti");
}

QString casesFileFor(const QString &programPath)
{
    const QFileInfo program(programPath);
    const QString base = program.suffix() == QLatin1String("pro") ? program.completeBaseName() : program.fileName();
    return program.dir().filePath(base + QStringLiteral(".casi"));
}

} // namespace zelvo
