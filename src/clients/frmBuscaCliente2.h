#pragma once
#include <QDialog>
#include <QVariantList>

class QLineEdit;
namespace db {
class DataControl;
}

// Narrows another window's client list (its dtaClientes) to the names that
// begin with the text typed; wn_origem_busca says which window's.
class frmBuscaCliente2 : public QDialog {
    Q_OBJECT
public:
    explicit frmBuscaCliente2(QWidget *parent = nullptr);

    // The list wn_origem_busca names, or none.
    db::DataControl *alvo() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void confirma();
    void todos();
    void reabre(const QString &condicao, const QVariantList &valores = {});

    QLineEdit *txtnome = nullptr;
};
