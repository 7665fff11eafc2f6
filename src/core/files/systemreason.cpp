#include "files/systemreason.h"

#include <QLatin1String>

namespace zelvo {

namespace {

struct Reason {
    const char *english;
    const char *italian;
};

// The C library's texts (strerror) of the errors a file operation commonly
// meets, and Qt's own for the same.
constexpr Reason reasons[] = {
    {"No such file or directory", "file o cartella inesistente"},
    {"Permission denied", "permesso negato"},
    {"Is a directory", "e' una cartella"},
    {"Not a directory", "non e' una cartella"},
    {"No space left on device", "spazio esaurito sul dispositivo"},
    {"Read-only file system", "file system di sola lettura"},
    {"File exists", "il file esiste gia'"},
    {"Too many levels of symbolic links", "troppi livelli di collegamenti simbolici"},
    {"File name too long", "nome del file troppo lungo"},
    {"Input/output error", "errore di ingresso/uscita"},
    {"Disk quota exceeded", "quota del disco superata"},
    {"Operation not permitted", "operazione non permessa"},
    {"Too many open files", "troppi file aperti"},
    {"Device or resource busy", "dispositivo o risorsa occupata"},
    {"Text file busy", "file eseguibile in uso"},
    {"Broken pipe", "pipe interrotta"},
    {"No such device or address", "dispositivo o indirizzo inesistente"},
    {"Invalid argument", "argomento non valido"},
    {"File too large", "file troppo grande"},
    {"Unknown error", "errore sconosciuto"},
};

} // namespace

QString italianSystemReasons(const QString &message)
{
    QString text = message;
    for (const Reason &reason : reasons)
        text.replace(QLatin1String(reason.english), QString::fromUtf8(reason.italian));
    return text;
}

} // namespace zelvo
