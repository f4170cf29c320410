#pragma once
// Fixtures of the policy dialog tests: the registers, a client and the
// lists of the client's policy window the dialogs write through.
#include "support.h"

#include "platform/db/datacontrol.h"
#include "policies/formulario_seguro.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QTableWidget>

namespace apolicesteste {

struct Registros {
    qint64 cliente = 0;
    qint64 porto = 0;
    qint64 allianz = 0;
    qint64 produtor = 0;
    qint64 fiat = 0;
    qint64 vw = 0;
};

// Two insurers, the brokerage and one producer, two brands, a client and
// coverages for lines 2 (two), 5 (two) and 6 (two); none for line 3.
inline Registros registros(const testsupport::ProgramFolder &pf)
{
    Registros r;
    r.cliente = pf.insert(QStringLiteral("insert into clientes (nome, pessoa) values ('ANA LIMA', 'F')"));
    r.porto = pf.insert(QStringLiteral("insert into seguradoras (nome) values ('PORTO SEGURO')"));
    r.allianz = pf.insert(QStringLiteral("insert into seguradoras (nome) values ('ALLIANZ')"));
    pf.exec(QStringLiteral("update produtores set nome = 'CORRETORA' where corretora = '1'"));
    r.produtor = pf.insert(QStringLiteral("insert into produtores (nome, corretora) values ('JOÃO', '0')"));
    r.fiat = pf.insert(QStringLiteral("insert into marcas (nome) values ('FIAT')"));
    r.vw = pf.insert(QStringLiteral("insert into marcas (nome) values ('VW')"));
    // The test's own catalogue in place of the shipped one.
    pf.exec(QStringLiteral("delete from coberturas"));
    for (const auto &[ramo, nome] : {std::pair{"2", "INCÊNDIO"}, std::pair{"2", "ROUBO"}, std::pair{"5", "PRÉDIO"},
                                     std::pair{"5", "ELEVADORES"}, std::pair{"6", "CONSULTAS"}, std::pair{"6", "INTERNAÇÃO"},
                                     std::pair{"4", "EQUIPAMENTOS"}, std::pair{"7", "MORTE"}, std::pair{"8", "PLANO"}})
        pf.exec(QStringLiteral("insert into coberturas (ramo, descricao) values (?, ?)"),
                {QString::fromLatin1(ramo), QString::fromUtf8(nome)});
    return r;
}

inline qint64 cobertura(const testsupport::ProgramFolder &pf, const QString &descricao)
{
    return pf.scalar(QStringLiteral("select codigo from coberturas where descricao = ?"), {descricao}).toLongLong();
}

// The policy window's lists for one client, with its own select.
struct Janela {
    db::DataControl dtaSeguros;
    db::DataControl dtaSegurosCob;
    db::DataControl dtaCoberturas;
    Janela(const testsupport::ProgramFolder &pf, qint64 cliente)
    {
        for (db::DataControl *d : {&dtaSeguros, &dtaSegurosCob, &dtaCoberturas})
            d->setDatabaseName(pf.dataFile());
        dtaSeguros.setRecordSource(
            QStringLiteral("select modelo as Descrição,placa as Placas,* from seguros where cliente = ? order by modelo collate ptbr"),
            {cliente});
        dtaSeguros.refresh();
        dtaSegurosCob.setRecordSource(QStringLiteral("select * from seguroscob limit 1"));
        dtaSegurosCob.refresh();
    }
    HospedeiroSeguro host() { return {&dtaSeguros, &dtaSegurosCob, &dtaCoberturas}; }
};

// Picks an entry of a list as a user does with the mouse.
inline void escolhe(QWidget *janela, const QString &nome, int item)
{
    auto *c = testsupport::child<QComboBox>(janela, nome);
    c->setCurrentIndex(item);
    Q_EMIT c->activated(item);
}

inline QTableWidget *grade(QWidget *janela)
{
    return testsupport::child<QTableWidget>(janela, QStringLiteral("mshCoberturas"));
}

// Clicks a cell of the coverage grid; row 1 is the first coverage.
inline void clica_celula(QWidget *janela, int linha, int coluna)
{
    QTableWidget *g = grade(janela);
    const QRect r = g->visualRect(g->model()->index(linha - 1, coluna));
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, r.center());
}

inline QString celula(QWidget *janela, int linha, int coluna)
{
    const QTableWidgetItem *i = grade(janela)->item(linha - 1, coluna);
    return i ? i->text() : QString();
}

inline void enter(QWidget *w)
{
    QTest::keyClick(w, Qt::Key_Return);
}

} // namespace apolicesteste
