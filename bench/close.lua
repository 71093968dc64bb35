-- Every request on a connection of its own, and one machine-readable line.
wrk.headers["Connection"] = "close"

done = function(summary, latency, requests)
    local seconds = summary.duration / 1e6
    local errors = summary.errors
    io.write(string.format("RESULT %.1f %d %d %d %d %d\n",
        summary.requests / seconds, latency:percentile(50), latency:percentile(99),
        summary.requests, errors.connect + errors.read + errors.write + errors.timeout,
        errors.status))
end
