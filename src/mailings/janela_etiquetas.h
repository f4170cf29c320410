#pragma once
#include <QDialog>

class QLabel;

namespace envelopes {
class ListaEnvio;
struct Consulta;
}

// What the run-label and mailing-label windows share: the list of
// recipients with its detail frame, the start of the sheet, and a label
// run over the whole list in its order.
class JanelaEtiquetas : public QDialog {
    Q_OBJECT
public:
    envelopes::ListaEnvio *lista = nullptr;

    // Prints one label per row from the chosen start; nothing on an empty list.
    void imprime_todos();
    void seleciona_inicio();

protected:
    // tipo: the run's kind for the detail frame; the help topic of the window.
    JanelaEtiquetas(QWidget *parent, const QString &nome, const QString &tipo);
    // Opens the list on its query and resets the start of the sheet.
    bool carrega(const envelopes::Consulta &consulta);
    void showEvent(QShowEvent *event) override;
    virtual QString topico_ajuda() const = 0;

private:
    void ativacao();

    QLabel *lblInicio = nullptr;
    bool m_primeira = true;
};
