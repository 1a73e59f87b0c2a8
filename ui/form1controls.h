#pragma once
// Typed handles on the controls of the main window's layout, named as laid out.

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

struct Form1Controls {
    DriveList* Drive1;
    DirList* Dir1;
    FileList* File1;
    QLabel* Label1;
    QLineEdit* Text1;
    QPushButton* Loadbutton;
    PictureSurface* LSTopbar;
    PictureSurface* LSBotbar;
    PictureSurface* LStext;
    QPushButton* Display;
    QPushButton* PrintButton;
    QCheckBox* Average;
    QCheckBox* Blur;
    QCheckBox* Crispen;
    QCheckBox* Sharpen;
    QPushButton* UseFilter;
    QPushButton* MakePerm;
    QPushButton* CancelFilt;
    QRadioButton* Whiteonblack;
    QRadioButton* BlackonWhite;
    QRadioButton* Contour;
    QLineEdit* numlevels;
    QRadioButton* Falserandom;
    QRadioButton* Falserainbow;
    QRadioButton* FalseTricolor;
    PictureSurface* Picture1;
    QScrollBar* Darkest;
    PictureSurface* Colorbar;
    QScrollBar* Brightest;
    QCheckBox* ClickMax;
    QCheckBox* ClickMin;
    QLabel* labX;
    QLineEdit* Xbox;
    QLabel* labY;
    QLineEdit* Ybox;
    QLabel* labPIXVAL;
    QLineEdit* VALUEbox;
    PictureSurface* Picture4;
    PictureSurface* Picture3;
    QScrollBar* Dboost;
    QScrollBar* Mboost;
    QScrollBar* Bboost;
    QPushButton* Boostreset;
};

// The controls built on `form` from its layout. A name the layout lacks, or a control of
// another kind, stops the program with a message naming it.
Form1Controls findForm1Controls(QWidget& form);
