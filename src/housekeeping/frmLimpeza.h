#pragma once
#include <QDialog>

namespace widgets {
class MaskedBox;
}

// Deletes, in one go, the settled commissions received before a date.
class frmLimpeza : public QDialog {
    Q_OBJECT
public:
    explicit frmLimpeza(QWidget *parent = nullptr);

private:
    void escolhe_data();
    void confirma();

    widgets::MaskedBox *mskData = nullptr;
};
