-- ZELA in Ardour's session tool (ardour7-lua), headless, with the dummy backend.
--
-- ZELA_STAGE=build: records one second of the backend's white noise into three tracks ("Track"
--   and "Dry" from the same input, "Reference" from another), puts the plug-in found under the
--   name ZELA and the format ZELA_FORMAT on "Track" with "Reference" on its sidechain, and routes
--   Track to the master's first input and Dry to its second. Prints what the host sees of the
--   plug-in ("port", "control" lines). Then, for every line "<case>|<control>=<value>|..." of the
--   file ZELA_CASES, sets those controls (the others to their defaults), saves, and copies the
--   session folder to "<ZELA_SESSION>-<case>".
-- ZELA_STAGE=check: opens the session and prints the plug-in's controls ("value" lines).

local folder = os.getenv("ZELA_SESSION")
local name = "zela"

local function fail(message)
  print("FAILED: " .. message)
  os.exit(1)
end

-- The plug-in's controls as the host lists them, without the hidden ones.
local function controls_of(plugin_insert)
  local automatable = plugin_insert:to_automatable()
  local result = {}
  for parameter in automatable:all_automatable_params():iter() do
    local control = automatable:automation_control(parameter, false)
    if control:name() ~= "hidden" then
      result[#result + 1] = control
    end
  end
  return result
end

local function zela_on(track)
  return track:nth_plugin(0):to_plugininsert()
end

local function find_plugin(format)
  for info in ARDOUR.LuaAPI.list_plugins():iter() do
    if info.name == "ZELA" and info.type == format then
      return info
    end
  end
  fail("Ardour lists no ZELA plug-in of this format")
end

local function record_noise(tracks, seconds)
  local _, ports = AudioEngine:get_backend_ports("", ARDOUR.DataType("audio"),
    ARDOUR.PortFlags.IsOutput | ARDOUR.PortFlags.IsPhysical, C.StringVector())
  local captures = ports[4]:table()
  for track, capture in pairs(tracks) do
    track:input():disconnect_all(nil)
    track:input():audio(0):connect(captures[capture])
    track:rec_enable_control():set_value(1, PBD.GroupControlDisposition.NoGroup)
  end
  Session:maybe_enable_record(false)
  Session:request_roll(ARDOUR.TransportRequestSource.TRS_UI)
  sleep(seconds)
  Session:request_stop(false, false, ARDOUR.TransportRequestSource.TRS_UI)
  sleep(0.5)
  for track in pairs(tracks) do
    track:rec_enable_control():set_value(0, PBD.GroupControlDisposition.NoGroup)
  end
end

local function route_to_master(track, master_input)
  track:output():disconnect_all(nil)
  if master_input then
    track:output():audio(0):connect(Session:master_out():input():audio(master_input):name())
  end
end

local function new_track(track_name)
  return Session:new_audio_track(1, 1, nil, 1, track_name, ARDOUR.PresentationInfo.max_order,
    ARDOUR.TrackMode.Normal, true):front()
end

local function describe(plugin_insert)
  local plugin = plugin_insert:plugin(0)
  for i = 0, plugin:get_info().n_inputs:n_audio() - 1 do
    local port = plugin:describe_io_port(ARDOUR.DataType("audio"), true, i)
    print(string.format("port\t%d\t%s\t%s", i, port.name, tostring(port.is_sidechain)))
  end
  for _, control in ipairs(controls_of(plugin_insert)) do
    print("control\t" .. control:name())
  end
end

-- "<case>|<control>=<value>|...": sets every control named, the others to their defaults.
local function apply_case(plugin_insert, line)
  local fields = {}
  for field in line:gmatch("[^|]+") do fields[#fields + 1] = field end
  local values = {}
  for i = 2, #fields do
    local control, value = fields[i]:match("^(.*)=([^=]*)$")
    values[control] = tonumber(value)
  end
  for _, control in ipairs(controls_of(plugin_insert)) do
    control:set_value(values[control:name()] or control:normal(), PBD.GroupControlDisposition.NoGroup)
  end
  return fields[1]
end

local function build()
  -- Ardour connects a new track's ports from a thread of its own, which may come after the
  -- connections made here and add to them: every port is connected by hand instead.
  ARDOUR.config():set_input_auto_connect(0)
  ARDOUR.config():set_output_auto_connect(0)
  AudioEngine:set_backend("None (Dummy)", "", "")
  AudioEngine:set_device_name("Uniform White Noise")
  AudioEngine:set_sample_rate(48000)
  AudioEngine:start(false)
  if not create_session(folder, name, 48000) then fail("cannot create a session") end

  local format = os.getenv("ZELA_FORMAT") == "VST3" and ARDOUR.PluginType.VST3 or ARDOUR.PluginType.LV2
  local info = find_plugin(format)
  local track, dry, reference = new_track("Track"), new_track("Dry"), new_track("Reference")
  record_noise({ [track] = 1, [dry] = 1, [reference] = 2 }, 1.0)

  local processor = ARDOUR.LuaAPI.new_plugin(Session, info.unique_id, info.type, "")
  if processor:isnil() then fail("Ardour cannot load ZELA") end
  track:add_processor_by_index(processor, 0, nil, true)
  local plugin_insert = processor:to_plugininsert()
  track:add_sidechain(processor)
  route_to_master(track, 0)
  route_to_master(dry, 1)
  route_to_master(reference, nil)
  reference:output():audio(0):connect(plugin_insert:sidechain_input():audio(0):name())
  describe(plugin_insert)

  for line in io.lines(os.getenv("ZELA_CASES")) do
    local case = apply_case(plugin_insert, line)
    sleep(0.2)
    Session:save_state("", false, false, false, false, false)
    os.execute(string.format("cp -a '%s' '%s-%s'", folder, folder, case))
  end
end

local function check()
  if not load_session(folder, name) then fail("cannot open the session") end
  sleep(0.5)   -- the plug-in runs a few cycles and tells the host its values
  for _, control in ipairs(controls_of(zela_on(Session:route_by_name("Track"):to_track()))) do
    print(string.format("value\t%s\t%g", control:name(), control:get_value()))
  end
end

if os.getenv("ZELA_STAGE") == "build" then build() else check() end
close_session()
