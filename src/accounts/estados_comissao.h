#pragma once

// The states of a comissoes row, as the conditions every list, total and
// check of the commissions uses. Plain SQL texts with no values bound; a
// comparison with Null is false, so a row with no producer part (Null or 0)
// is never to pay.
namespace estados_comissao {

inline constexpr const char *a_receber = "dtrecebe is null";
inline constexpr const char *recebida = "dtrecebe is not null";
inline constexpr const char *a_pagar = "dtrecebe is not null and dtpaga is null and vlprodutor<>0";
inline constexpr const char *paga = "dtpaga is not null";
inline constexpr const char *em_aberto = "(dtrecebe is null or (dtpaga is null and vlprodutor<>0))";
inline constexpr const char *quitada = "not (dtrecebe is null or (dtpaga is null and vlprodutor<>0))";

} // namespace estados_comissao
