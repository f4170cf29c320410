#pragma once
#include "platform/report/report.h"

// The eight letter reports: one letter per row of a letter query, each on
// its own A4 page, with the brokerage's address and phone lines at its foot
// (dtrCartaX) or without them (dtrCartaX2). The top margin comes from the
// kind's margin code in the cartas row.
class dtrCarta : public report::Report {
public:
    // The kind ("Aniversario", "Renovacao", "Licenciamento", "CNH"),
    // whether the brokerage lines print, and the stored margin code.
    dtrCarta(const QString &tipo, bool rodape, const QString &margem);

    // The report of a kind, as the letters window picks it.
    static QString nome(const QString &tipo, bool rodape);
    static QString titulo(const QString &tipo);
};

class dtrCartaAniversario : public dtrCarta {
public:
    explicit dtrCartaAniversario(const QString &margem) : dtrCarta(QStringLiteral("Aniversario"), true, margem) {}
};
class dtrCartaAniversario2 : public dtrCarta {
public:
    explicit dtrCartaAniversario2(const QString &margem) : dtrCarta(QStringLiteral("Aniversario"), false, margem) {}
};
class dtrCartaRenovacao : public dtrCarta {
public:
    explicit dtrCartaRenovacao(const QString &margem) : dtrCarta(QStringLiteral("Renovacao"), true, margem) {}
};
class dtrCartaRenovacao2 : public dtrCarta {
public:
    explicit dtrCartaRenovacao2(const QString &margem) : dtrCarta(QStringLiteral("Renovacao"), false, margem) {}
};
class dtrCartaLicencia : public dtrCarta {
public:
    explicit dtrCartaLicencia(const QString &margem) : dtrCarta(QStringLiteral("Licenciamento"), true, margem) {}
};
class dtrCartaLicencia2 : public dtrCarta {
public:
    explicit dtrCartaLicencia2(const QString &margem) : dtrCarta(QStringLiteral("Licenciamento"), false, margem) {}
};
class dtrCartaCNH : public dtrCarta {
public:
    explicit dtrCartaCNH(const QString &margem) : dtrCarta(QStringLiteral("CNH"), true, margem) {}
};
class dtrCartaCNH2 : public dtrCarta {
public:
    explicit dtrCartaCNH2(const QString &margem) : dtrCarta(QStringLiteral("CNH"), false, margem) {}
};
