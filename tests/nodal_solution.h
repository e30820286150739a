#pragma once

// An independent solution of a network, for checking the ladder cascade: node
// voltages from the admittance matrix, with the amplifier holding node 1 at
// one volt. Node 0 is the minus terminal, nodes 2 onwards are inner nodes.

#include <complex>
#include <numbers>
#include <utility>
#include <vector>

struct Branch {
    int from, to;
    char kind;          // 'L' mH, 'C' µF, anything else ohms
    long double value;
};

struct NodalSolution {
    std::vector<std::complex<long double>> voltage;  // by node
    std::complex<long double> sourceCurrent;
};

inline std::complex<long double> Admittance(const Branch& branch, long double omega)
{
    using C = std::complex<long double>;
    switch (branch.kind) {
    case 'L': return 1.0L / C(0, omega * branch.value / 1000);
    case 'C': return {0, omega * branch.value / 1000000};
    default: return 1.0L / branch.value;
    }
}

inline NodalSolution SolveNodal(const std::vector<Branch>& branches, int nodes, long double f)
{
    using C = std::complex<long double>;
    const long double omega = 2 * std::numbers::pi_v<long double> * f;
    const int n = nodes - 2;  // unknowns: nodes 2 …
    std::vector<std::vector<C>> a(n, std::vector<C>(n + 1));
    for (const Branch& b : branches) {
        const C y = Admittance(b, omega);
        for (const auto& [p, q] : {std::pair{b.from, b.to}, std::pair{b.to, b.from}}) {
            if (p < 2)
                continue;
            a[p - 2][p - 2] += y;
            if (q >= 2)
                a[p - 2][q - 2] -= y;
            else if (q == 1)
                a[p - 2][n] += y;  // the source's one volt moved to the right-hand side
        }
    }
    for (int col = 0; col < n; ++col) {
        int pivot = col;
        for (int row = col + 1; row < n; ++row)
            if (std::abs(a[row][col]) > std::abs(a[pivot][col]))
                pivot = row;
        std::swap(a[col], a[pivot]);
        for (int row = 0; row < n; ++row) {
            if (row == col)
                continue;
            const C factor = a[row][col] / a[col][col];
            for (int k = col; k <= n; ++k)
                a[row][k] -= factor * a[col][k];
        }
    }
    NodalSolution solution{std::vector<C>(nodes), 0};
    solution.voltage[1] = 1;
    for (int i = 0; i < n; ++i)
        solution.voltage[i + 2] = a[i][n] / a[i][i];
    for (const Branch& b : branches)
        if (b.from == 1 || b.to == 1)
            solution.sourceCurrent += Admittance(b, omega) * (1.0L - solution.voltage[b.from == 1 ? b.to : b.from]);
    return solution;
}
