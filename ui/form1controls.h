#pragma once
// Typed handles on the controls of the main window's layout, named as laid out. The layout
// table (ui/ccd_f1_layout.cpp) is where a control is defined; each handle below is checked
// against its row when that table compiles: a name the table lacks, or a row of a kind the
// handle cannot hold, does not build.

#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QWidget;
class DirList;
class DriveList;
class FileList;
class PictureSurface;

// HANDLE(type, name) for every handle, in layout order.
#define CRESCENT_FORM1_HANDLES(HANDLE) \
    HANDLE(DriveList, Drive1) \
    HANDLE(DirList, Dir1) \
    HANDLE(FileList, File1) \
    HANDLE(QLabel, Label1)               /* "Selected Image:" above the chosen name */ \
    HANDLE(QLineEdit, Text1)             /* the chosen file's full name */ \
    HANDLE(QPushButton, Loadbutton) \
    HANDLE(PictureSurface, LSTopbar)     /* load progress along a row */ \
    HANDLE(PictureSurface, LSBotbar)     /* load progress down the image */ \
    HANDLE(PictureSurface, LStext)       /* the status line */ \
    HANDLE(QPushButton, Display) \
    HANDLE(QPushButton, PrintButton) \
    HANDLE(QCheckBox, Average) \
    HANDLE(QCheckBox, Blur) \
    HANDLE(QCheckBox, Crispen) \
    HANDLE(QCheckBox, Sharpen) \
    HANDLE(QPushButton, UseFilter) \
    HANDLE(QPushButton, MakePerm) \
    HANDLE(QPushButton, CancelFilt) \
    HANDLE(QRadioButton, Whiteonblack) \
    HANDLE(QRadioButton, BlackonWhite) \
    HANDLE(QRadioButton, Contour) \
    HANDLE(QLineEdit, numlevels) \
    HANDLE(QRadioButton, Falserandom) \
    HANDLE(QRadioButton, Falserainbow) \
    HANDLE(QRadioButton, FalseTricolor) \
    HANDLE(PictureSurface, Picture1)     /* the image */ \
    HANDLE(QScrollBar, Darkest) \
    HANDLE(PictureSurface, Colorbar) \
    HANDLE(QScrollBar, Brightest) \
    HANDLE(QCheckBox, ClickMax) \
    HANDLE(QCheckBox, ClickMin) \
    HANDLE(QLabel, labX) \
    HANDLE(QLineEdit, Xbox) \
    HANDLE(QLabel, labY) \
    HANDLE(QLineEdit, Ybox) \
    HANDLE(QLabel, labPIXVAL) \
    HANDLE(QLineEdit, VALUEbox) \
    HANDLE(PictureSurface, Picture4)     /* the range message over the readout */ \
    HANDLE(PictureSurface, Picture3)     /* the brightness enhancement curve */ \
    HANDLE(QScrollBar, Dboost) \
    HANDLE(QScrollBar, Mboost) \
    HANDLE(QScrollBar, Bboost) \
    HANDLE(QPushButton, Boostreset)

struct Form1Controls {
#define CRESCENT_DECLARE_HANDLE(type, name) type* name;
    CRESCENT_FORM1_HANDLES(CRESCENT_DECLARE_HANDLE)
#undef CRESCENT_DECLARE_HANDLE
    // The controls whose layout row says a filter preview locks them, in layout order.
    std::vector<QWidget*> lockedByPreview;
};

// The controls built on `form` from its layout. A name the layout lacks, or a control of
// another kind, stops the program with a message naming it.
Form1Controls findForm1Controls(QWidget& form);
