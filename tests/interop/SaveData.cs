// The save record as the .NET side declares it: the same class, field names, types and order as
// our C++ SaveData. Compiled into a library named Assembly-CSharp, in no namespace, which is
// where our writer says the class lives.
using System;
using System.Collections.Generic;

[Serializable]
public struct SerializableVector2
{
    public float playerX;
    public float playerY;

    public SerializableVector2(float x, float y)
    {
        playerX = x;
        playerY = y;
    }
}

public enum LanguageChange
{
    EN = 0,
    PT = 1,
    ES = 2,
    FR = 3,
    DE = 4,
    IT = 5,
    RU = 6,
}

[Serializable]
public class SaveData
{
    public bool passedLv3;
    public float musicVolume;
    public float sfxVolume;
    public LanguageChange id_local;
    public bool postEnabled;
    public bool togglePost;
    public bool vibrationEnabled;
    public bool toggleVibration;
    public int selectedSkin;
    public Dictionary<string, bool> UnlockedSkins;
    public int dereDeviScene;
    public SerializableVector2 lastChackPointPos;
    public int numberOfCoins;
    public bool getKey;
    public bool openLockedDoor;
    public bool completePuzzle;
    public bool cutComputersPuzzlePassed;
    public bool cutCameraSecurityPassed;
    public bool smallSafe1Opened;
    public bool smallSafe2Opened;
    public bool smallSafe3Opened;
    public bool largeSafe1Opened;
    public bool repairedPowerPanel;
    public bool getBlueCard;
    public bool openAutomaticDoor;
    public bool cutBombermanPassed;
    public bool cardBombermanDied;
    public bool droppedBlueCard;
    public bool cutWirePuzzlePassed;
    public bool arenasCompleted;
    public bool arena1Completed;
    public bool arena2Completed;
    public bool arena3Completed;
    public bool arena4Completed;
    public bool arena1DoorOpened;
    public bool arena2DoorOpened;
    public bool arena3DoorOpened;
    public bool arena4DoorOpened;
    public bool cutArena1GridDoor1Passed;
    public bool cutArena2GridDoor1Passed;
    public bool cutArena3GridDoor1Passed;
    public bool cutArena4GridDoor1Passed;
    public bool cutFinalVaultPassed;
    public bool finalVaultButtonActivated;
    public bool cutBoss01Passed;
    public bool boss01Dead;
    public bool alarmTriggered;
    public bool showInterstitialAd;

    public SaveData()
    {
        musicVolume = 1f;
        sfxVolume = 1f;
        id_local = LanguageChange.EN;
        postEnabled = true;
        togglePost = true;
        vibrationEnabled = true;
        toggleVibration = true;
        UnlockedSkins = new Dictionary<string, bool>();
        dereDeviScene = 1;
        lastChackPointPos = new SerializableVector2(0f, 1f);
        arena1DoorOpened = true;
        arena2DoorOpened = true;
        arena3DoorOpened = true;
        arena4DoorOpened = true;
    }
}
