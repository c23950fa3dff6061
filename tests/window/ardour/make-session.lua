-- Makes an Ardour session with one stereo track, "Voice", that carries the
-- plug-in, and saves it: ardour7-lua make-session.lua FOLDER NAME PLUGIN
local folder, name, plugin = arg[1], arg[2], arg[3]
AudioEngine:set_backend ("None (Dummy)", "", "")
local session = create_session (folder, name, 48000)
assert (session, "the session could not be made")
local tracks = session:new_audio_track (2, 2, nil, 1, "Voice", ARDOUR.PresentationInfo.max_order,
                                        ARDOUR.TrackMode.Normal, true)
local insert = ARDOUR.LuaAPI.new_plugin (session, plugin, ARDOUR.PluginType.VST3, "")
assert (not insert:isnil (), "the plug-in is not known to Ardour")
tracks:front ():add_processor_by_index (insert, 0, nil, true)
session:save_state ("")
close_session ()
print ("session made")
