/*
 * Builds the SQL for the letters sent to clients for birthdays, renewals, vehicle licensing and
 * the CNH, and gives the columns and margins that go with each type. consulta_carta puts together
 * the computed fields of the type, the brokerage lines, the joins and the sending filter, and
 * returns the text with its bound values. The values are matched to the question marks by
 * position, so both must grow in the same order.
 */
#include "cartas.h"

#include "common/rotinas_datas.h"

namespace cartas {

Colunas colunas(const QString &tipo)
{
    if (tipo == QLatin1String("Aniversario"))
        return {QStringLiteral("aniversario"), QStringLiteral("final_aniversario"), QStringLiteral("margem_aniversario")};
    if (tipo == QLatin1String("Renovacao"))
        return {QStringLiteral("renovacao"), QStringLiteral("final_renovacao"), QStringLiteral("margem_renovacao")};
    if (tipo == QLatin1String("Licenciamento"))
        return {QStringLiteral("licencia"), QStringLiteral("final_licencia"), QStringLiteral("margem_licencia")};
    if (tipo == QLatin1String("CNH"))
        return {QStringLiteral("texto_cnh"), QStringLiteral("final_cnh"), QStringLiteral("margem_cnh")};
    return {};
}

// Gives 1 to 4 for the codes "1" to "4" and 0 for anything else, including the empty text and
// longer ones such as "12".
int opcao_margem(const QString &codigo)
{
    if (codigo.size() == 1 && codigo.at(0) >= u'1' && codigo.at(0) <= u'4')
        return codigo.at(0).unicode() - '0';
    return 0;
}

// "1" gives 1050, "2" 1650, "3" 2250 and "4" 2850; any other code gives 500.
int margem_twips(const QString &codigo)
{
    const int n = opcao_margem(codigo);
    return n == 0 ? 500 : 1050 + 600 * (n - 1);
}

QString mes_licenciamento()
{
    return QStringLiteral("Mês para Licenciamento: ") + Rotinas::nome_mes();
}

namespace {

// A part of a joined line: Null reads as the empty text.
QString parte(const QString &coluna)
{
    // In SQLite a Null on either side of || makes the whole result Null, so one missing column
    // would wipe out the joined line.
    return QStringLiteral("coalesce(%1, '')").arg(coluna);
}

// A part of the address line: " - " and the trimmed part, or nothing.
QString parte_endereco(const QString &coluna, const QString &rotulo = QString())
{
    // nullif turns a blank part into Null, the || spreads that Null over the dash and the label,
    // and coalesce makes it the empty text. "Centro" gives " - Centro", and a blank gives nothing,
    // not even the label.
    return QStringLiteral("coalesce(' - %2' || nullif(trim(%1), ''), '')").arg(coluna, rotulo);
}

// The brokerage lines; Null when the client's key finds no parametros row.
// The address and the contacts join the parts present as
// Rotinas::linha_endereco and Rotinas::linha_contatos do.
QString linhas_corretora()
{
    // A number or CEP never filled in (an empty mask) is left out.
    const auto numero = [](const QString &coluna) {
        // The pattern asks for at least one digit. Without an else the case gives Null, which
        // parte_endereco then drops together with its label.
        return QStringLiteral("(case when %1 glob '*[0-9]*' then %1 end)").arg(coluna);
    };
    const QString cep = numero(QStringLiteral("parametros.cep"));
    // Each part present opens with " - ", so substr from position 4 removes the first three
    // characters: " - Centro - Santos" becomes "Centro - Santos". With no parts at all the line is
    // the empty text.
    return QStringLiteral("case when parametros.rowid is null then null else substr(")
        + parte_endereco(QStringLiteral("parametros.endereco")) + QStringLiteral(" || ")
        + parte_endereco(QStringLiteral("parametros.bairro")) + QStringLiteral(" || ")
        + parte_endereco(QStringLiteral("parametros.cidade")) + QStringLiteral(" || ")
        + parte_endereco(QStringLiteral("parametros.estado")) + QStringLiteral(" || ")
        + parte_endereco(cep, QStringLiteral("CEP: ")) + QStringLiteral(", 4) end as endereco_corretora,")
        + QStringLiteral("case when parametros.rowid is null then null else substr(")
        + parte_endereco(numero(QStringLiteral("parametros.fone")), QStringLiteral("Fone: ")) + QStringLiteral(" || ")
        + parte_endereco(numero(QStringLiteral("parametros.fax")), QStringLiteral("Fax: ")) + QStringLiteral(" || ")
        + parte_endereco(QStringLiteral("parametros.email"), QStringLiteral("E-mail: "))
        + QStringLiteral(", 4) end as fone_corretora,parametros.cidade as parametros_cidade,parametros.nome as nome_corretora,");
}

QString data_texto(const QString &coluna)
{
    // strftime gives Null for a Null date; the empty text keeps the label in front of it from
    // vanishing too.
    return QStringLiteral("coalesce(strftime('%d/%m/%Y', %1), '')").arg(coluna);
}

} // namespace

envelopes::Consulta consulta_carta(const QString &tipo, int mes, int ano, const QVariant &chave, Emissao emissao,
                                   const QDate &hoje, const QString &mesLicenciamento)
{
    QString campos;
    QVariantList valores;
    const bool seguros = envelopes::junta_seguros(tipo);
    if (tipo == QLatin1String("Aniversario")) {
        if (emissao == Emissao::Aniversario) {
            // Day and month come from the birth date and the year from hoje: a birth on 15/03/1980
            // with hoje in 2024 gives 15/03/2024.
            campos = QStringLiteral("strftime('%d/%m/', clientes.nascimento) || ? as data_emissao,");
            valores << QString::number(hoje.year());
        } else {
            campos = QStringLiteral("? as data_emissao,");
            valores << hoje.toString(QStringLiteral("dd/MM/yyyy"));
        }
    } else if (tipo == QLatin1String("Renovacao")) {
        campos = QStringLiteral("'Final de Vigência: ' || ") + data_texto(QStringLiteral("seguros.final"))
            + QStringLiteral(" as final_vigencia,'Ramo: ' || ") + parte(QStringLiteral("ramos.ramo"))
            + QStringLiteral(" as nome_ramo,") + parte(QStringLiteral("seguros.modelo")) + QStringLiteral(" || '  ' || ")
            + parte(QStringLiteral("seguros.placa")) + QStringLiteral(" as descr_seguro,");
    } else if (tipo == QLatin1String("Licenciamento")) {
        campos = QStringLiteral("? as mes_licenciamento,'Placa: ' || ") + parte(QStringLiteral("seguros.placa"))
            + QStringLiteral(" as placa_seguro,seguros.modelo as descr_seguro,");
        valores << mesLicenciamento;
    } else if (tipo == QLatin1String("CNH")) {
        campos = QStringLiteral("'Data de Vencimento do Exame Médico CNH: ' || ") + data_texto(QStringLiteral("clientes.exame"))
            + QStringLiteral(" as vencimento_cnh,");
    } else {
        // An unknown type gives an empty query, with no text and no values.
        return {};
    }

    QString de = QStringLiteral(" from clientes");
    if (seguros)
        de += QStringLiteral(" inner join seguros on clientes.codigo = seguros.cliente");
    // Left joins keep a client whose cartas key finds no letter or no parametros row; the
    // brokerage lines are then Null.
    de += QStringLiteral(" left join cartas on clientes.cartas = cartas.codigo"
                         " left join parametros on clientes.cartas = parametros.cartas");
    if (tipo == QLatin1String("Renovacao"))
        de += QStringLiteral(" left join ramos on seguros.ramo = ramos.codigo");

    const envelopes::Filtro f = envelopes::filtro_envio(tipo, mes, ano);
    QString onde = f.condicao;
    valores += f.valores;
    if (!chave.isNull()) {
        // mid(7) drops the leading " where " of the filter. The parentheses keep an "or" inside it
        // from getting round the key test added after it.
        const QString condicao = onde.isEmpty() ? QString() : QStringLiteral("(") + onde.mid(7) + QStringLiteral(") and ");
        // A condition " where a or b" becomes " where (a or b) and clientes.codigo = ?". The key
        // is a policy's code when seguros is joined and a client's code otherwise.
        onde = QStringLiteral(" where ") + condicao
            + (seguros ? QStringLiteral("seguros.codigo = ?") : QStringLiteral("clientes.codigo = ?"));
        valores << chave;
    }
    // The question marks appear in the order fields, filter, key, the same order in which valores
    // was filled.
    return {QStringLiteral("select ") + campos + linhas_corretora() + QStringLiteral("*") + de + onde + f.ordem, valores};
}

} // namespace cartas
