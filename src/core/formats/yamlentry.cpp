// The entries of the module "yaml": turingmachine.io's reader and writer
// (yaml.cpp) with yaml-cpp, loaded the first time a YAML file is read or
// written (yamlloader.cpp).

#include "formats/yamlentry.h"

using namespace zelvo::formats;

void zelvo_yaml_read(const QByteArray *bytes, const ImportOptions *options, Import *result)
{
    *result = readYaml(*bytes, *options);
}

void zelvo_yaml_write(const ExportSource *source, Export *result)
{
    *result = writeYaml(*source);
}
