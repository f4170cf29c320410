#pragma once
#include <QString>

class QWidget;

// What the instalment dialogs take from the policy window that opens them:
// its current policy, posting and instalment, and the texts it shows. Read
// by control name from that window, or given directly.
struct SeguroAtual {
    // The current policy (dtaSeguros).
    qint64 codseguro = 0;
    int ramo = 0;
    qint64 produtor = 0;
    QString descricao;
    qint64 seguradora = 0;
    // What the window shows of it (lblCliente, txtProdutor, txtinicio).
    QString cliente;
    QString nomeProdutor;
    QString inicio;
    // The current posting (dtaCabproducao); 0 when there is none.
    qint64 chave = 0;
    // The current instalment (dtaParcelas); nparcela 0 when there is none.
    int nparcela = 0;
    QString numero; // "n/t"
    QString vencimento;
    QString valor;
    QString forma;
    QString status;
};

// Reads the policy window's dtaSeguros, dtaCabproducao and dtaParcelas
// current rows and its lblCliente, txtProdutor and txtinicio by name.
SeguroAtual seguro_do_chamador(const QWidget *frmSeguros);
