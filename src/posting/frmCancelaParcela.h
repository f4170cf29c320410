#pragma once
#include "seguro_atual.h"

#include <QDialog>

class QLabel;
class QRadioButton;
namespace db {
class Connection;
}

// Cancels one premium instalment of the policy window's current posting,
// or it and every later one, with their per-instalment production; or
// reactivates them when the chosen instalment is cancelled.
class frmCancelaParcela : public QDialog {
    Q_OBJECT
public:
    // Reads the policy window (the parent) by its controls' names.
    explicit frmCancelaParcela(QWidget *parent = nullptr);
    frmCancelaParcela(const SeguroAtual &seguro, QWidget *parent = nullptr);
    ~frmCancelaParcela() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void monta();
    void confirma();
    bool reativa() const;

    SeguroAtual m_seguro;
    bool wl_primeira = true;
    QLabel *lblStatus = nullptr;
    QRadioButton *optTodas = nullptr;
    QRadioButton *optUma = nullptr;
};
