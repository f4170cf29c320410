/*
 * Opens the shared grade dialog with false, where frmAlteraGrade passes true.
 */
#pragma once
#include "grade.h"

class frmIncluiGrade : public registros::DialogoGrade {
    Q_OBJECT
public:
    explicit frmIncluiGrade(frmGrades *lista) : DialogoGrade(lista, false) {}
};
