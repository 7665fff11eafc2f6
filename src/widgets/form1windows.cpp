// The auxiliary windows of Form1, made with the main window: a new window is a line here.
#include "mainwindow.h"

#include "auxwindows.h"

namespace zelvo {

std::vector<std::unique_ptr<AuxWindowWidget>> form1AuxWindows(Form1 &form)
{
    std::vector<std::unique_ptr<AuxWindowWidget>> windows;
    // The splash tag exists before start-up shows it; the manual and the
    // author window make their controls when first shown.
    windows.push_back(std::make_unique<SplashTag>(form.Form3));
    windows.push_back(std::make_unique<ManualWindow>(form.form2, AuxWindowWidget::Contents::OnFirstShow));
    windows.push_back(std::make_unique<AuthorWindow>(form.Autore, AuxWindowWidget::Contents::OnFirstShow));
    return windows;
}

} // namespace zelvo
