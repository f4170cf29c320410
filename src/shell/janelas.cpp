#include "janelas.h"


namespace janelas {

namespace {

const Tabela &tabela()
{
    static const Tabela t = [] {
        Tabela nova;
        registra_shell(nova);
        registra_cadastros(nova);
        registra_clientes(nova);
        registra_apolices_form(nova);
        registra_recibos(nova);
        registra_arquivo(nova);
        registra_envelopes(nova);
        registra_seguros(nova);
        registra_sinistros(nova);
        registra_lancamento(nova);
        registra_cartas(nova);
        registra_seguimento(nova);
        registra_contas(nova);
        return nova;
    }();
    return t;
}

} // namespace

std::function<void(const QString &)> &gancho()
{
    static std::function<void(const QString &)> g;
    return g;
}

bool existe(const QString &nome)
{
    return tabela().contains(nome);
}

QStringList nomes()
{
    QStringList out = tabela().keys();
    out.sort();
    return out;
}

bool abre(const QString &nome, QWidget *parent)
{
    if (gancho()) {
        gancho()(nome);
        return true;
    }
    const auto it = tabela().constFind(nome);
    if (it == tabela().constEnd())
        return false;
    // A window reads its lists as it is built, before it shows: the wait
    // cursor meanwhile, the normal one once it waits on the user.
    const ui::Ocupado lendo;
    (*it)(parent);
    return true;
}

} // namespace janelas
