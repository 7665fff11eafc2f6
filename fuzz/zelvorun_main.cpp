// zelvo-run's own main, compiled under another name so that the fuzzer's
// main can call it as a function. Every header it includes is included
// first, so that the new name reaches its main alone.

#include "app/form1.h"
#include "machine/runoutcome.h"
#include "../src/run/grading.h"
#include "base/headlessui.h"
#include "../src/run/options.h"
#include "../src/run/outcomes.h"
#include "../src/run/output.h"
#include "../src/run/pictures.h"
#include "machine/scratchfolder.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryDir>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#define main zelvoRunMain
#include "../src/run/main.cpp"
