#pragma once
#include <QDialog>

// "Sobre o Dalmor": the product, its version and its maker.
class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(QWidget *parent = nullptr);
};
