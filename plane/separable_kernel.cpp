#include "plane/separable_kernel.h"

#include "engine/vector_clones.h"
#include "plane/kernel_sampling.h"

#include <algorithm>
#include <cmath>

// The wavelets are evaluated in double, from exponentials of one frequency each. Their own
// evaluation forms whole exponents in extended precision; the products here agree with it
// within a few units in the last place, far inside what the frames can show, and cost a few
// exponentials per row and column instead of an extended one per bin. Wherever an
// exponential underflows a factor is exactly 0, and so is every bin it multiplies, so rows
// and columns far from the pass band are skipped.

namespace {

constexpr double kTwoPi = 6.283185307179586476925286766559005768;

// Columns [b, e) of a row of the Morlet wavelet's products with a real plane's spectrum a:
// E = (v U + v' U') / 2 into re and O = -i (v U - v' U') / 2 into im, either may be null.
// The imaginary part first: re may be a itself.
TULVO_WIDE_VECTORS void MorletRow(const TComplex* a, TComplex* re, TComplex* im, const double* u,
                                  const double* um, double v, double vm, std::size_t b,
                                  std::size_t e)
{
    if (im)
        for (std::size_t c = b; c < e; ++c) {
            const double d = (v * u[c] - vm * um[c]) * 0.5;
            im[c] = {a[c].Im * d, -(a[c].Re * d)};
        }
    if (re)
        for (std::size_t c = b; c < e; ++c) {
            const double h = (v * u[c] + vm * um[c]) * 0.5;
            re[c] = {a[c].Re * h, a[c].Im * h};
        }
}

// A real transform that is a sum of terms Weight * V(ky) * U(kx).
struct TSeparableTerm {
    double Weight;
    std::vector<double> U, UMirror; // HalfCols values
    std::vector<double> V, VMirror; // Rows values
};

class TSeparableKernel final : public THalfKernel {
public:
    // Even: every factor is an even function of the frequency, so P(m(k)) = P(k) bit for
    // bit, E = P and O = 0.
    TSeparableKernel(std::vector<TSeparableTerm> terms, bool even)
        : Terms(std::move(terms)), Even(even)
    {
        for (const TSeparableTerm& t : Terms) {
            const TColumnRange range = NonZeroColumns({&t.U, &t.UMirror});
            Columns.Begin = std::min(range.Begin, Columns.Empty() ? range.Begin : Columns.Begin);
            Columns.End = std::max(range.End, Columns.End);
        }
    }

    bool OddPartVanishes() const override { return Even; }

    TColumnRange Row(int r, const TKernelRow& row) const override
    {
        if (ZeroRow(r))
            return {};
        const std::size_t b = Columns.Begin, e = Columns.End;
        for (std::size_t c = b; c < e; ++c)
            row.ERe[c] = row.EIm[c] = row.ORe[c] = row.OIm[c] = 0.0;
        if (Even) {
            for (const TSeparableTerm& t : Terms)
                AddEvenTerm(t, r, row.ERe, b, e);
            return Columns;
        }
        // ERe gathers P + P(m), OIm the difference, both halved at the end: E is real and
        // O = (P - P(m)) / (2i) purely imaginary.
        for (const TSeparableTerm& t : Terms) {
            const double v = t.Weight * t.V[r], vm = t.Weight * t.VMirror[r];
            for (std::size_t c = b; c < e; ++c) {
                const double p = v * t.U[c], q = vm * t.UMirror[c];
                row.ERe[c] += p + q;
                row.OIm[c] += p - q;
            }
        }
        for (std::size_t c = b; c < e; ++c) {
            row.ERe[c] *= 0.5;
            row.OIm[c] *= -0.5;
        }
        return Columns;
    }

    bool MultiplyRealPlane(std::size_t halfCols, const TComplex* A, TComplex* Re, TComplex* Im,
                           int rowBegin, int rowEnd) const override
    {
        if (!Even && (Terms.size() != 1 || Terms.front().Weight != 1.0))
            return false;
        std::vector<double> even(Even ? halfCols : 0);
        for (int r = rowBegin; r < rowEnd; ++r) {
            const std::size_t offset = static_cast<std::size_t>(r) * halfCols;
            const TComplex* a = A + offset;
            TComplex* re = Re ? Re + offset : nullptr;
            TComplex* im = Im ? Im + offset : nullptr;
            const bool zero = ZeroRow(r);
            const std::size_t b = zero ? halfCols : Columns.Begin;
            const std::size_t e = zero ? halfCols : Columns.End;
            ClearOutside(re, b, e, halfCols);
            ClearOutside(im, b, e, halfCols);
            if (Even) {
                // E = P, real; O = 0.
                if (im)
                    std::fill(im + b, im + e, TComplex{0.0, 0.0});
                if (!re || b >= e)
                    continue;
                std::fill(even.begin() + b, even.begin() + e, 0.0);
                for (const TSeparableTerm& t : Terms)
                    AddEvenTerm(t, r, even.data(), b, e);
                for (std::size_t c = b; c < e; ++c)
                    re[c] = {a[c].Re * even[c], a[c].Im * even[c]};
                continue;
            }
            // One term of weight 1 (the Morlet wavelet): E = (v U + v' U') / 2 and
            // O = -i (v U - v' U') / 2, with the row's factors v and v'.
            const TSeparableTerm& t = Terms.front();
            const double v = t.V[r], vm = t.VMirror[r];
            const double* u = t.U.data();
            const double* um = t.UMirror.data();
            MorletRow(a, re, im, u, um, v, vm, b, e);
        }
        return true;
    }

private:
    bool ZeroRow(int r) const
    {
        if (Columns.Empty())
            return true;
        for (const TSeparableTerm& t : Terms)
            if (t.V[r] != 0.0 || t.VMirror[r] != 0.0)
                return false;
        return true;
    }

    // The terms summed in their order, each product rounded to double, as the wavelet's own
    // evaluation sums its exponentials.
    static void AddEvenTerm(const TSeparableTerm& t, int r, double* p, std::size_t b,
                            std::size_t e)
    {
        const double wv = t.Weight * t.V[r];
        for (std::size_t c = b; c < e; ++c)
            p[c] += wv * t.U[c];
    }

    std::vector<TSeparableTerm> Terms;
    bool Even;
    TColumnRange Columns{0, 0};
};

} // namespace

// exp(-Sigma^2 |R(a) s k - (K0, 0)|^2 / 2) = exp(-Sigma^2 (s kx - K0 cos a)^2 / 2)
//                                          * exp(-Sigma^2 (s ky + K0 sin a)^2 / 2),
// since a rotation keeps lengths: the bump centred at R(-a) (K0, 0) / s.
std::unique_ptr<THalfKernel> MorletKernel(const TMorlet2D& w, const std::vector<double>& Kx,
                                          const std::vector<double>& Ky, double s, double a)
{
    const double k0 = static_cast<double>(w.K0), sigma = static_cast<double>(w.Sigma);
    const double half = sigma * sigma / 2;
    // The rotation is skipped at angle 0, as the wavelet's own evaluation skips it.
    const double x0 = a != 0.0 ? k0 * std::cos(a) : k0;
    const double y0 = a != 0.0 ? -k0 * std::sin(a) : 0.0;
    auto along = [&](double centre) {
        return [=](double k) {
            const double d = s * k - centre;
            return std::exp(-half * (d * d));
        };
    };
    TSeparableTerm t{1.0, {}, {}, {}, {}};
    SampleColumns(Kx, along(x0), t.U, t.UMirror);
    SampleRows(Ky, along(y0), t.V, t.VMirror);
    std::vector<TSeparableTerm> terms;
    terms.push_back(std::move(t));
    return std::make_unique<TSeparableKernel>(std::move(terms), false);
}

// The three Gaussians of r^2 = (s kx)^2 + (s ky)^2, each exp(-g r^2) = exp(-g (s kx)^2) *
// exp(-g (s ky)^2); the orientation has no effect.
std::unique_ptr<THalfKernel> SQDogKernel(const TSQDog2D& w, const std::vector<double>& Kx,
                                         const std::vector<double>& Ky, double s)
{
    const double c = static_cast<double>(w.Alpha) * static_cast<double>(w.Alpha);
    // Alpha 0 divides by zero here: the fault the caller's checkpoint reports.
    const double weights[3] = {0.5 / kTwoPi, 1 / (2 * c) / kTwoPi, -2 / (c + 1) / kTwoPi};
    const double rates[3] = {0.25, c / 4, c / (2 * (c + 1))};
    std::vector<TSeparableTerm> terms;
    for (int k = 0; k < 3; ++k) {
        TSeparableTerm t{weights[k], {}, {}, {}, {}};
        const double g = rates[k];
        auto f = [&](double x) {
            const double sx = s * x;
            return std::exp(-g * (sx * sx));
        };
        SampleColumns(Kx, f, t.U, t.UMirror);
        SampleRows(Ky, f, t.V, t.VMirror);
        terms.push_back(std::move(t));
    }
    return std::make_unique<TSeparableKernel>(std::move(terms), true);
}
