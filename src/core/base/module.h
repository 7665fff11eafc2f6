#pragma once

#include <QString>

namespace zelvo {

// The parts of the program that most runs never use (the laid-out diagram
// and its Graphviz, the YAML reader and writer and their yaml-cpp, the SVG
// writer and Qt SVG) are modules, loaded the first time they are needed:
// starting the window then loads none of those libraries. A module is
// looked for beside the program as installed (../lib/.../zelvo-pro/ from
// its folder), then in the build that made it.

// The address of the function named function in the module named module
// (zelvo-NAME.so), the module loaded on the first call; nullptr when it
// cannot be loaded or lacks the function, *problem then saying why in the
// program's words.
void *moduleFunction(const char *module, const char *function, QString *problem = nullptr);

template<class Function>
Function *moduleFunction(const char *module, const char *function, QString *problem = nullptr)
{
    return reinterpret_cast<Function *>(moduleFunction(module, function, problem));
}

// The message for a module that cannot be loaded.
QString missingModule(const char *module, const QString &reason);

} // namespace zelvo
