#include "pictures.h"

#include "app/form1.h"
#include "diagrampainter.h"
#include "pictures/runpicture.h"
#include "runimage.h"

namespace zelvo::run {

bool wantsPictures(const QStringList &arguments)
{
    for (const QString &argument : arguments) {
        if (argument == QLatin1String("--")) // what follows is a file name
            break;
        for (const char *name : {"storia", "history", "diagramma", "diagram"}) {
            for (const QString &dashes : {QStringLiteral("--"), QStringLiteral("-")}) {
                const QString option = dashes + QLatin1String(name);
                if (argument == option || argument.startsWith(option + u'='))
                    return true;
            }
        }
    }
    return false;
}

QString drawRunPicture(const Form1 &form, qint64 steps, int cell, const QString &path)
{
    const RunPicture picture = pictureRun(form.Text2, form.tape, form.head(), form.Text6, steps);
    if (picture.status != RunPicture::Status::Drawn)
        return QStringLiteral("nessuna storia del nastro: ") + runEndText(picture);
    const QString error = saveRunPicture(path, picture, false, cell > 0 ? cell : defaultCellPixels);
    if (!error.isEmpty())
        return QStringLiteral("--storia: ") + error;
    return {};
}

QString drawDiagram(const Form1 &form, const QString &path)
{
    const LaidOutDiagram diagram = layOutTable(form.Text2);
    switch (diagram.status) {
    case LaidOutDiagram::Status::Drawn:
        break;
    case LaidOutDiagram::Status::Empty:
        return QStringLiteral("nessun diagramma: la tabella non ha regole");
    case LaidOutDiagram::Status::BadTable:
        return QStringLiteral("nessun diagramma: ") + errorPrompt;
    case LaidOutDiagram::Status::Unavailable:
        return QStringLiteral("nessun diagramma: ") + diagram.problem;
    case LaidOutDiagram::Status::TooBig:
        return QStringLiteral("nessun diagramma: %1 stati sono troppi per un disegno leggibile (al massimo %2)")
            .arg(diagram.states.size())
            .arg(maxDiagramStates);
    }
    const QString error = saveDiagram(path, diagram, diagram.lit(form.Text6, 0));
    if (!error.isEmpty())
        return QStringLiteral("--diagramma: ") + error;
    return {};
}

} // namespace zelvo::run
