/*
 * Pins down the conventions of Matrix4x4 through its results: column-major storage, column
 * vectors, and products that apply the right operand first. The tests build matrices with the
 * factory functions, push points through them and compare with values worked out by vector and
 * quaternion maths or by hand. A table of placements feeds the tests of inverse, composition and
 * decomposition, so those three are judged on the same inputs. The projection tests fix the view
 * direction and the depth range that shaders receive.
 */
#include "engine/core/matrix4x4.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

namespace engine {
namespace {

struct Placement {
  Vector3 position;
  Quaternion rotation;
  Vector3 scale;
};

// Identity, a general case, a half turn and an axis that is not unit length. The scales are all
// positive and non-zero: a zero would make the matrix singular and break the inverse test, and
// mirrored scales are tested apart in the decomposition test.
const Placement kPlacements[] = {
    {{0, 0, 0}, Quaternion::identity, {1, 1, 1}},
    {{1, 2, 3}, Quaternion::Euler(30, 45, 60), {2, 3, 4}},
    {{-5, 0.5f, 10}, Quaternion::Euler(0, 180, 0), {0.5f, 0.5f, 0.5f}},
    {{7, -3, 2}, Quaternion::AngleAxis(77, Vector3(1, -2, 0.5f)), {1, 0.25f, 6}},
};

void ExpectMatrixNear(const Matrix4x4& a, const Matrix4x4& b, float tolerance = 1e-4f) {
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) EXPECT_NEAR(a(row, col), b(row, col), tolerance) << row << "," << col;
}

TEST(Matrix4x4, TrsTimesItsInverseIsIdentity) {
  for (const Placement& p : kPlacements) {
    Matrix4x4 m = Matrix4x4::TRS(p.position, p.rotation, p.scale);
    ExpectMatrixNear(m * m.inverse(), Matrix4x4::identity);
    ExpectMatrixNear(m.inverse() * m, Matrix4x4::identity);
  }
}

TEST(Matrix4x4, TrsScalesThenRotatesThenTranslates) {
  const Vector3 point(0.5f, -1, 2);
  for (const Placement& p : kPlacements) {
    Matrix4x4 m = Matrix4x4::TRS(p.position, p.rotation, p.scale);
    // Worked out without any matrix, so an error shared by TRS and the matrix product cannot hide
    // here.
    Vector3 expected = p.position + p.rotation * Vector3::Scale(p.scale, point);
    EXPECT_EQ(m.MultiplyPoint(point), expected);
    EXPECT_EQ(m.MultiplyPoint3x4(point), expected);
    // A direction has no position, so translation must drop out while rotation and scale remain.
    EXPECT_EQ(m.MultiplyVector(point), p.rotation * Vector3::Scale(p.scale, point));
    ExpectMatrixNear(m, Matrix4x4::Translate(p.position) * Matrix4x4::Rotate(p.rotation) *
                            Matrix4x4::Scale(p.scale));
  }
}

TEST(Matrix4x4, StorageIsColumnMajorForUpload) {
  Matrix4x4 m = Matrix4x4::Translate(Vector3(4, 5, 6));
  const float* d = m.data();
  // An element sits at row + 4 * column, so the translation in column 3 fills 12 to 14. Row-major
  // storage would put its x at index 3, which must be 0 here.
  EXPECT_EQ(d[12], 4);
  EXPECT_EQ(d[13], 5);
  EXPECT_EQ(d[14], 6);
  EXPECT_EQ(d[15], 1);
  EXPECT_EQ(d[3], 0);
  EXPECT_EQ(m(0, 3), 4);
  EXPECT_EQ(m[12], 4);
  // Row 2, column 1 is index 2 + 4 * 1 = 6, seen below through the named field and the raw pointer
  // alike.
  m(2, 1) = 9;
  EXPECT_EQ(m.m21, 9);
  EXPECT_EQ(d[6], 9);
  // Row 4 of column 0 would be flat index 4, which is inside the array, so row and column need
  // their own range checks.
  EXPECT_THROW(m(4, 0), std::out_of_range);
  EXPECT_THROW(m[16], std::out_of_range);
}

TEST(Matrix4x4, ProductComposesRightToLeft) {
  Matrix4x4 a = Matrix4x4::TRS(Vector3(1, 2, 3), Quaternion::Euler(10, 20, 30), Vector3(1, 2, 1));
  Matrix4x4 b = Matrix4x4::TRS(Vector3(-4, 0, 1), Quaternion::Euler(0, 90, 0), Vector3(3, 3, 3));
  Vector3 p(1, 1, 1);
  EXPECT_EQ((a * b).MultiplyPoint(p), a.MultiplyPoint(b.MultiplyPoint(p)));
  Vector4 v(1, -2, 3, 1);
  EXPECT_EQ((a * b) * v, a * (b * v));
}

TEST(Matrix4x4, GeneralInverseAndSingularMatrices) {
  Matrix4x4 m;
  const float values[16] = {2, 0, 1, 3, 1, 4, 0, 1, 0, 2, 5, 1, 1, 1, 1, 6};
  // The flat index fills column by column, which makes the bottom row 3, 1, 1, 6. An inverse that
  // assumed an affine matrix with bottom row 0, 0, 0, 1 would fail.
  for (int i = 0; i < 16; ++i) m[i] = values[i];
  ExpectMatrixNear(m * m.inverse(), Matrix4x4::identity);
  Matrix4x4 projection = Matrix4x4::Perspective(60, 1.5f, 0.3f, 100);
  ExpectMatrixNear(projection * projection.inverse(), Matrix4x4::identity, 1e-3f);
  // Flattening y loses information, so no inverse exists; the zero matrix is the agreed answer
  // instead of infinities or an exception.
  Matrix4x4 flat = Matrix4x4::Scale(Vector3(1, 0, 1));
  EXPECT_EQ(flat.determinant(), 0.0f);
  EXPECT_EQ(flat.inverse(), Matrix4x4::zero);
}

TEST(Matrix4x4, DeterminantIsTheVolumeScale) {
  EXPECT_FLOAT_EQ(Matrix4x4::Scale(Vector3(2, 3, 4)).determinant(), 24);
  // Rotation and translation keep volume, so only the scale counts: 2 * 3 * 4 = 24.
  EXPECT_NEAR(Matrix4x4::TRS(Vector3(5, 5, 5), Quaternion::Euler(30, 45, 60), Vector3(2, 3, 4)).determinant(),
              24, 1e-3f);
  // Mirroring one axis keeps the volume but flips the sign.
  EXPECT_NEAR(Matrix4x4::Scale(Vector3(-1, 1, 1)).determinant(), -1, 1e-6f);
  EXPECT_FLOAT_EQ(Matrix4x4::identity.determinant(), 1);
}

TEST(Matrix4x4, RowsColumnsAndTranspose) {
  Matrix4x4 m = Matrix4x4::TRS(Vector3(1, 2, 3), Quaternion::Euler(10, 20, 30), Vector3(1, 2, 3));
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(m.transpose().GetColumn(i), m.GetRow(i));
  }
  EXPECT_EQ(m.GetColumn(3), Vector4(1, 2, 3, 1));
  // The digits in a field name are row, then column, so this writes m01, m11, m21 and m31. The
  // SetRow below then overwrites m21.
  m.SetColumn(1, Vector4(9, 8, 7, 6));
  EXPECT_EQ(m.m01, 9);
  EXPECT_EQ(m.m31, 6);
  m.SetRow(2, Vector4(1, 2, 3, 4));
  EXPECT_EQ(m.GetRow(2), Vector4(1, 2, 3, 4));
  EXPECT_EQ(m.m23, 4);
}

TEST(Matrix4x4, PerspectiveMapsTheFrustumToOpenGlClipSpace) {
  const float fov = 60, aspect = 2, zNear = 0.5f, zFar = 50;
  Matrix4x4 p = Matrix4x4::Perspective(fov, aspect, zNear, zFar);
  // The camera looks down negative z, and depth runs from -1 at the near plane to 1 at the far
  // plane.
  EXPECT_NEAR(p.MultiplyPoint(Vector3(0, 0, -zNear)).z, -1, 1e-5f);
  EXPECT_NEAR(p.MultiplyPoint(Vector3(0, 0, -zFar)).z, 1, 1e-4f);
  float distance = 10;
  // Half of 60 degrees at distance 10 gives 10 * tan(30) = 5.77 up and, with aspect 2, 11.55
  // across: the top right corner of the view.
  float halfHeight = distance * std::tan(fov * 0.5f * Mathf::Deg2Rad);
  Vector3 corner = p.MultiplyPoint(Vector3(halfHeight * aspect, halfHeight, -distance));
  EXPECT_NEAR(corner.x, 1, 1e-5f);
  EXPECT_NEAR(corner.y, 1, 1e-5f);
  // This entry makes w equal to -z, so dividing by w shrinks distant points.
  EXPECT_EQ(p.m32, -1);
}

TEST(Matrix4x4, OrthoMapsTheBoxToTheUnitCube) {
  // Near and far are distances ahead of the camera, so the box spans z from -1 to -11 and its
  // middle, -6, maps to 0.
  Matrix4x4 o = Matrix4x4::Ortho(-4, 4, -3, 3, 1, 11);
  EXPECT_EQ(o.MultiplyPoint(Vector3(-4, -3, -1)), Vector3(-1, -1, -1));
  EXPECT_EQ(o.MultiplyPoint(Vector3(4, 3, -11)), Vector3(1, 1, 1));
  EXPECT_EQ(o.MultiplyPoint(Vector3(0, 0, -6)), Vector3(0, 0, 0));
}

TEST(Matrix4x4, LookAtPlacesAnObjectFacingTheTarget) {
  // The offset is (3, 0, 4) with length 5, which is why the local point (0, 0, 5) must land on the
  // target.
  Vector3 from(1, 2, 3), to(4, 2, 7);
  Matrix4x4 m = Matrix4x4::LookAt(from, to, Vector3::up);
  EXPECT_EQ(m.GetPosition(), from);
  EXPECT_EQ(m.MultiplyPoint(Vector3(0, 0, 5)), to);
  EXPECT_NEAR(m.MultiplyVector(Vector3::right).y, 0, 1e-6f);
}

TEST(Matrix4x4, DecomposesBackIntoPositionRotationAndScale) {
  for (const Placement& p : kPlacements) {
    Matrix4x4 m = Matrix4x4::TRS(p.position, p.rotation, p.scale);
    EXPECT_EQ(m.GetPosition(), p.position);
    EXPECT_LT(Quaternion::Angle(m.rotation(), p.rotation), 0.02f) << m.rotation() << " vs " << p.rotation;
    EXPECT_EQ(m.lossyScale(), p.scale);
  }
  Quaternion r = Quaternion::Euler(20, 30, 40);
  // A matrix alone cannot tell which axis was mirrored. This pins the sign to x, with the rotation
  // unchanged.
  Matrix4x4 mirrored = Matrix4x4::TRS(Vector3::zero, r, Vector3(-2, 3, 4));
  EXPECT_EQ(mirrored.lossyScale(), Vector3(-2, 3, 4));
  EXPECT_LT(Quaternion::Angle(mirrored.rotation(), r), 0.02f);
}

TEST(Matrix4x4, IdentityAndEquality) {
  EXPECT_TRUE(Matrix4x4::identity.isIdentity());
  EXPECT_FALSE(Matrix4x4::Translate(Vector3(0, 0, 1)).isIdentity());
  EXPECT_EQ(Matrix4x4::TRS(Vector3::zero, Quaternion::identity, Vector3::one), Matrix4x4::identity);
  EXPECT_EQ(Matrix4x4::identity * Matrix4x4::Scale(Vector3(1, 2, 3)), Matrix4x4::Scale(Vector3(1, 2, 3)));
}

}  // namespace
}  // namespace engine
