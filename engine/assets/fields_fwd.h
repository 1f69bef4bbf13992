#pragma once
// What a header needs to declare a type's field list, `static void DescribeFields(eng::Fields<T>& f);`,
// without pulling in the field machinery and JSON: the list itself is written in the type's .cpp, which
// includes engine/assets/fields.h.

namespace eng {

template <class T>
class Fields;

}  // namespace eng
