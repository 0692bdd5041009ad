/*
 * Checks how a compiler's function signature is reduced to a dotted name, and how that name is
 * expanded into logging categories. The table feeds the first function directly; the second test
 * reaches the same parsing through CategoriesFromSignature.
 */
#include "framework/core/caller_categories.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Velmora::FilteredLogger::CategoriesFromSignature;
using Velmora::FilteredLogger::QualifiedNameFromSignature;

// An empty qualified name is the expected answer when the text is not a function signature.
struct SignatureRow {
  const char* signature;
  const char* qualified;
};

// Spellings g++ and clang produce for __PRETTY_FUNCTION__.
const SignatureRow kSignatures[] = {
    {"void A::B::C::M(int)", "A.B.C.M"},
    {"static void A::C::M()", "A.C.M"},
    {"virtual std::string Velmora::Consent::Store::Name() const", "Velmora.Consent.Store.Name"},
    {"static std::vector<std::__cxx11::basic_string<char> > A::B::C<T>::S(const std::vector<int>&) "
     "[with T = int]",
     "A.B.C.S"},
    {"static std::vector<std::string> A::B::C<int>::S(const std::vector<int> &) [T = int]",
     "A.B.C.S"},
    {"A::B::C<int>::M(int)::<lambda(int)>", "A.B.C.M"},
    {"auto A::B::C<int>::M(int)::(anonymous class)::operator()(int) const [T = int]", "A.B.C.M"},
    {"A::B::C<T>::C() [with T = int]", "A.B.C.C"},
    {"bool A::B::C<T>::operator<(const A::B::C<T>&) const [with T = int]", "A.B.C.operator<"},
    {"void A::Functor::operator()()", "A.Functor.operator()"},
    {"U A::B::C<T>::F(U) [with U = double; T = int]", "A.B.C.F"},
    {"void A::C::Get<int>(int)", "A.C.Get"},
    {"void {anonymous}::Helper::Run()", "Helper.Run"},
    {"void (anonymous namespace)::Helper::Run()", "Helper.Run"},
    {"const char* A::f(const char*)", "A.f"},
    {"int main()", "main"},
    {"not a signature", ""},
    {"", ""},
};

// Return type, template arguments, parameters and the trailing type list all go, so "void
// A::C::Get<int>(int)" becomes "A.C.Get". A lambda is reported as the function that contains it.
TEST(CallerCategoriesTest, QualifiedNameDropsEverythingButTheFunctionsScopes) {
  for (const auto& row : kSignatures) {
    EXPECT_EQ(QualifiedNameFromSignature(row.signature), row.qualified) << row.signature;
  }
}

// Categories run from the outermost scope to the full name: four segments give four entries.
// Unparsable text gives an empty list, not a list with one empty string.
TEST(CallerCategoriesTest, CategoriesAreEveryPrefixEndingAtASegment) {
  EXPECT_EQ(CategoriesFromSignature("void A::B::C::M(int)"),
            (std::vector<std::string>{"A", "A.B", "A.B.C", "A.B.C.M"}));
  EXPECT_EQ(CategoriesFromSignature("int main()"), std::vector<std::string>{"main"});
  EXPECT_TRUE(CategoriesFromSignature("garbage").empty());
}

}  // namespace
