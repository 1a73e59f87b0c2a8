#include "ui/form1controls.h"

#include "ui/filelists.h"
#include "ui/layout.h"
#include "ui/picturesurface.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

Form1Controls findForm1Controls(QWidget& form)
{
    Form1Controls ui{};
#define CRESCENT_FIND(name) ui.name = layout::requireChild<std::remove_pointer_t<decltype(ui.name)>>(form, #name)
    CRESCENT_FIND(Drive1); CRESCENT_FIND(Dir1); CRESCENT_FIND(File1); CRESCENT_FIND(Label1);
    CRESCENT_FIND(Text1); CRESCENT_FIND(Loadbutton); CRESCENT_FIND(LSTopbar); CRESCENT_FIND(LSBotbar);
    CRESCENT_FIND(LStext); CRESCENT_FIND(Display); CRESCENT_FIND(PrintButton); CRESCENT_FIND(Average);
    CRESCENT_FIND(Blur); CRESCENT_FIND(Crispen); CRESCENT_FIND(Sharpen); CRESCENT_FIND(UseFilter);
    CRESCENT_FIND(MakePerm); CRESCENT_FIND(CancelFilt); CRESCENT_FIND(Whiteonblack); CRESCENT_FIND(BlackonWhite);
    CRESCENT_FIND(Contour); CRESCENT_FIND(numlevels); CRESCENT_FIND(Falserandom); CRESCENT_FIND(Falserainbow);
    CRESCENT_FIND(FalseTricolor); CRESCENT_FIND(Picture1); CRESCENT_FIND(Darkest); CRESCENT_FIND(Colorbar);
    CRESCENT_FIND(Brightest); CRESCENT_FIND(ClickMax); CRESCENT_FIND(ClickMin); CRESCENT_FIND(labX);
    CRESCENT_FIND(Xbox); CRESCENT_FIND(labY); CRESCENT_FIND(Ybox); CRESCENT_FIND(labPIXVAL);
    CRESCENT_FIND(VALUEbox); CRESCENT_FIND(Picture4); CRESCENT_FIND(Picture3); CRESCENT_FIND(Dboost);
    CRESCENT_FIND(Mboost); CRESCENT_FIND(Bboost); CRESCENT_FIND(Boostreset);
#undef CRESCENT_FIND
    return ui;
}
