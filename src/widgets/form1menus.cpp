// The menu bar of Form1: its menus in order, then Fine on the bar itself.
#include "menus.h"

#include "app/form1.h"

// Each row names only what its item has; the rest keep their defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace zelvo {

std::vector<MenuSpec> form1Menus(Form1 &form)
{
    std::vector<MenuSpec> bar;
    for (std::vector<MenuSpec> menu : {macchinaMenu(form), supportoMenu(form)})
        bar.insert(bar.end(), menu.begin(), menu.end());
    bar.push_back({.name = "final", .caption = "&Fine", .click = &Form1::final_Click, .action = Action::Exit});
    return bar;
}

} // namespace zelvo
