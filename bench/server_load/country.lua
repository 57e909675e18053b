-- wrk script: the country top list (R3) as the game asks for it, countries in the proportions of
-- the stored players. Counts replies that are not a list, so a run of "null" cannot pass as fast.
dofile("countries.lua")

local threads = {}
local counter = 0

function setup(thread)
  counter = counter + 1
  thread:set("id", counter)
  table.insert(threads, thread)
end

function init(args)
  math.randomseed(id * 7919 + os.time())
  not_list = 0
  wrk.method = "POST"
  wrk.headers["Content-Type"] = "application/x-www-form-urlencoded"
end

function request()
  return wrk.format(nil, nil, nil, "table=useVexadrome&limit=30&country=" .. countries.draw())
end

function response(status, headers, body)
  if status ~= 200 or body == "null" or body == "" then not_list = not_list + 1 end
end

function done(summary, latency, requests)
  local bad = 0
  for _, t in ipairs(threads) do bad = bad + t:get("not_list") end
  io.write(string.format("replies that were not a list: %d\n", bad))
end
