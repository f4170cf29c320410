#pragma once

class QWidget;

namespace db {
class DataControl;
}

namespace clientes {

// The current-client cursor of the client register a window was opened
// from: the register owns the windows it opens (it is their parent, or
// their parent's), so they need not look for it by name. Null when the
// window was not opened from the register.
db::DataControl *cliente_atual(const QWidget *janela);

} // namespace clientes
