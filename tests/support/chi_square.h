#pragma once

#include <cmath>
#include <map>

namespace discant::testing {

struct Homogeneity {
    double statistic = 0;
    int degreesOfFreedom = 0;
    double critical = 0;  // at the 0.1 % level
    bool Rejects() const { return statistic > critical; }
};

// Chi-square test that two samples come from one distribution over the same outcomes. Outcomes
// whose expected count would be under 5 are pooled into one cell.
template <typename Outcome>
Homogeneity ChiSquareHomogeneity(const std::map<Outcome, int>& a, const std::map<Outcome, int>& b) {
    double na = 0, nb = 0;
    std::map<Outcome, std::pair<double, double>> cells;
    for (const auto& [outcome, n] : a) cells[outcome].first += n, na += n;
    for (const auto& [outcome, n] : b) cells[outcome].second += n, nb += n;
    const double total = na + nb;
    std::vector<std::pair<double, double>> kept;
    std::pair<double, double> pooled{0, 0};
    for (const auto& [outcome, counts] : cells) {
        const double row = counts.first + counts.second;
        if (row * std::min(na, nb) / total < 5) {
            pooled.first += counts.first;
            pooled.second += counts.second;
        } else {
            kept.push_back(counts);
        }
    }
    if (pooled.first + pooled.second > 0) kept.push_back(pooled);

    Homogeneity result;
    for (const auto& [ca, cb] : kept) {
        const double row = ca + cb;
        const double ea = row * na / total, eb = row * nb / total;
        result.statistic += (ca - ea) * (ca - ea) / ea + (cb - eb) * (cb - eb) / eb;
    }
    result.degreesOfFreedom = static_cast<int>(kept.size()) - 1;
    // Wilson-Hilferty: chi2(k) ~ k (1 - 2/(9k) + z sqrt(2/(9k)))^3, z = 3.0902 at 0.1 %.
    const double k = std::max(1, result.degreesOfFreedom);
    const double h = 2.0 / (9.0 * k);
    result.critical = k * std::pow(1.0 - h + 3.0902 * std::sqrt(h), 3.0);
    return result;
}

}  // namespace discant::testing
