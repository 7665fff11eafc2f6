#include "base/module.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLibrary>

#include <mutex>

// A module stays loaded to the end of the program, so its QLibrary is never
// freed; the leak checker of the sanitizer builds is told so.
#if defined(__SANITIZE_ADDRESS__)
#define ZELVO_LEAK_CHECKER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(leak_sanitizer)
#define ZELVO_LEAK_CHECKER 1
#endif
#endif
#ifdef ZELVO_LEAK_CHECKER
#include <sanitizer/lsan_interface.h>
#endif

namespace zelvo {

namespace {

// The folder the running program lies in.
QString programFolder()
{
#ifdef Q_OS_LINUX
    const QFileInfo self(QStringLiteral("/proc/self/exe"));
    if (const QString path = self.canonicalFilePath(); !path.isEmpty())
        return QFileInfo(path).absolutePath();
#endif
    return QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
}

QStringList folders()
{
    QStringList result;
    if (const QString program = programFolder(); !program.isEmpty())
        result.append(QDir(program).filePath(QStringLiteral(ZELVO_MODULES_FROM_PROGRAM)));
    result.append(QStringLiteral(ZELVO_MODULES_IN_BUILD));
    return result;
}

struct Loaded {
    QLibrary *library = nullptr;   // kept to the end: a module is never unloaded
    QString problem;
};

std::mutex modulesMutex;

} // namespace

QString missingModule(const char *module, const QString &reason)
{
    return QStringLiteral("Impossibile caricare il modulo %1 del programma: %2").arg(QLatin1String(module), reason);
}

void *moduleFunction(const char *module, const char *function, QString *problem)
{
    static QHash<QByteArray, Loaded> modules;
    const std::lock_guard lock(modulesMutex);
    auto found = modules.find(module);
    if (found == modules.end()) {
        Loaded loaded;
        const QString file = QStringLiteral("zelvo-%1.so").arg(QLatin1String(module));
        QString reason = QStringLiteral("%1 non si trova").arg(file);
        for (const QString &folder : folders()) {
            const QString path = QDir(folder).filePath(file);
            if (!QFileInfo::exists(path))
                continue;
            auto *library = new QLibrary(path);
            // Every function the module calls is found now, or the module
            // is not loaded: a call must never end the program.
            library->setLoadHints(QLibrary::ResolveAllSymbolsHint);
            if (library->load()) {
#ifdef ZELVO_LEAK_CHECKER
                __lsan_ignore_object(library);
#endif
                loaded.library = library;
                break;
            }
            reason = library->errorString();
            delete library;
        }
        if (!loaded.library)
            loaded.problem = missingModule(module, reason);
        found = modules.insert(module, loaded);
    }
    if (!found->library) {
        if (problem)
            *problem = found->problem;
        return nullptr;
    }
    void *address = reinterpret_cast<void *>(found->library->resolve(function));
    if (!address && problem)
        *problem = missingModule(module, QStringLiteral("manca la funzione %1").arg(QLatin1String(function)));
    return address;
}

} // namespace zelvo
