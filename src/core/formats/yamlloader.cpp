// readYaml and writeYaml in the program: they load the module "yaml"
// (yaml.cpp with yaml-cpp) the first time one is called, so that a run that
// reads no YAML never loads yaml-cpp.

#include "base/module.h"
#include "formats/tablerules.h"
#include "formats/translation.h"
#include "formats/yamlentry.h"

namespace zelvo::formats {

namespace {

// The functions of the program that the module calls back (exported by
// moduleimports.list). Naming them here links them into every program that
// can load the module, even one that calls nothing else of formats/. A
// function missing here makes the module refuse to load, with a message
// (tests/render/tst_modules.cpp).
[[gnu::used]] const void *const moduleImports[] = {
    reinterpret_cast<const void *>(&cutTable),
    reinterpret_cast<const void *>(&haltStates),
    reinterpret_cast<const void *>(&tapeStretch),
    reinterpret_cast<const void *>(&translate),
    reinterpret_cast<const void *>(&storableText),
    reinterpret_cast<const void *>(&uniqueName),
    reinterpret_cast<const void *>(&freeSymbol),
    reinterpret_cast<const void *>(&quoted),
    reinterpret_cast<const void *>(&refusedImport),
    reinterpret_cast<const void *>(&refusedExport),
    reinterpret_cast<const void *>(&tooMany),
};

} // namespace

Import readYaml(const QByteArray &bytes, const ImportOptions &options)
{
    Import result;
    QString problem;
    if (auto *read = moduleFunction<decltype(zelvo_yaml_read)>("yaml", "zelvo_yaml_read", &problem))
        read(&bytes, &options, &result);
    else
        result.error = FormatError{0, problem};
    return result;
}

Export writeYaml(const ExportSource &source)
{
    Export result;
    QString problem;
    if (auto *write = moduleFunction<decltype(zelvo_yaml_write)>("yaml", "zelvo_yaml_write", &problem))
        write(&source, &result);
    else
        result.error = FormatError{0, problem};
    return result;
}

} // namespace zelvo::formats
