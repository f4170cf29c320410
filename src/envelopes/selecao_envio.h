#pragma once
#include "envelope.h"

#include <QObject>
#include <functional>
#include <QString>
#include <QVariantList>

class QDialog;
class QGroupBox;
class QLabel;
class QLineEdit;
class QWidget;

namespace db {
class DataControl;
}
namespace widgets {
class DataGrid;
}

namespace envelopes {

// The windows that list a monthly run; they differ in the query heads.
enum class JanelaEnvio { Envelopes, Etiquetas, Cartas };

struct Consulta {
    QString sql;
    QVariantList valores;
};

// What picks a run's rows from clientes (joined with seguros for
// "Renovacao" and "Licenciamento"), and their order; the columns are named
// with their tables, so other tables may join in.
struct Filtro {
    QString condicao; // " where ..." or empty
    QString ordem;    // " order by ..." or empty
    QVariantList valores;
};
Filtro filtro_envio(const QString &tipo, int mes, int ano);
// Whether a run has one row per policy rather than per client.
bool junta_seguros(const QString &tipo);

// The recipients of a run ("Normal", "Aniversario", "Renovacao",
// "Licenciamento", "CNH") for a month and year.
Consulta consulta_envio(const QString &tipo, int mes, int ano, JanelaEnvio janela);

// A column with something in it: neither Null nor the empty text.
bool preenchido(const QVariant &valor);
// Whether a client's mail goes to address 1: with both street lines its
// mailing choice decides (1 = address 1), else the address that has one.
bool primeiro_endereco(bool temUm, bool temDois, const QVariant &mala);

// Address 1 or 2 of the current row; the name is left empty.
Destinatario endereco_residencial(const db::DataControl &d);
Destinatario Endereco_Comercial(const db::DataControl &d);
// The address a whole run prints for the current row, with the name: with
// both street lines the client's mailing choice decides (1 = address 1),
// else the address that has a street line.
Destinatario endereco_corrida(const db::DataControl &d);

// The read-only list of a run's recipients and the detail frame beside it,
// as the run windows lay them out. The list is the window's own dtaClientes,
// which the name search re-queries by that name.
class ListaEnvio : public QObject {
    Q_OBJECT
public:
    ListaEnvio(QDialog *janela, const QString &tipo);

    // Opens the list on the run's query; false with the error.
    bool abre(const Consulta &consulta, QString *erro);
    void configura_grid();
    void atualiza_campos();
    bool vazia() const;
    // The current row, still in the file and in the run: one another
    // station deleted or took out of the run is said so, and is not acted on.
    bool linha_atual(QWidget *janela);
    // Prints every recipient of the list, first to last, on a run of
    // envelopes or labels, under a progress whose cancel drops the run;
    // printed, the list is left on its first row. Rows another station
    // deleted or took out of the run are passed over; a page that cannot be
    // read is said and drops the run. False when nothing is to be sent.
    template <typename Corrida>
    bool imprime_todos(QWidget *janela, Corrida &corrida, const QString &texto)
    {
        if (percorre(janela, texto, [&corrida](const Destinatario &d) { corrida.imprime(d); }))
            return true;
        corrida.descarta();
        return false;
    }

    db::DataControl *dtaClientes = nullptr;
    widgets::DataGrid *dbgClientes = nullptr;
    QGroupBox *fraDadosCliente = nullptr;
    QLabel *lblEnd1 = nullptr;
    QLabel *lblEnd2 = nullptr;
    QLabel *lblinfo1 = nullptr;
    QLabel *lblInfo2 = nullptr;

private:
    bool percorre(QWidget *janela, const QString &texto, const std::function<void(const Destinatario &)> &imprime);

    QString m_tipo;
    QLineEdit *m_caixas[10] = {};
};

} // namespace envelopes
