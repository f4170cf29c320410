#pragma once
#include "grade.h"

// Edits the list's current grade.
class frmAlteraGrade : public registros::DialogoGrade {
    Q_OBJECT
public:
    explicit frmAlteraGrade(frmGrades *lista) : DialogoGrade(lista, true) {}
};
