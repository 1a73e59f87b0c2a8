#pragma once
// A filled panel drawn behind the controls. Clicks pass through it to the window, as
// they do on a drawn shape.

#include <QWidget>

class Shape : public QWidget {
    Q_OBJECT
public:
    enum class Form { Rectangle, RoundedRectangle };
    Shape(Form form, QColor fill, QWidget* parent = nullptr);
    Form form() const { return form_; }
    QColor fillColor() const { return fill_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Form form_;
    QColor fill_;
};
