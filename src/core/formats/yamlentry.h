#pragma once

#include "formats/formats.h"

#include <QtGlobal>

// The module "yaml" (yaml.cpp and yamlentry.cpp): readYaml and writeYaml,
// their result put into *result.
extern "C" Q_DECL_EXPORT void zelvo_yaml_read(const QByteArray *bytes, const zelvo::formats::ImportOptions *options,
                                              zelvo::formats::Import *result);
extern "C" Q_DECL_EXPORT void zelvo_yaml_write(const zelvo::formats::ExportSource *source,
                                               zelvo::formats::Export *result);
